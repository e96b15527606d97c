"""Drawing helpers and the pieces of art the generator writes."""
