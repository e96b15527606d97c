// The language table as the card rules see it: the caller hands in whatever table it keeps
// (the configuration's language texts in the client), so the rules stay free of globals.
#pragma once

class ILanguageTexts {
 public:
  virtual ~ILanguageTexts() = default;
  // The text of a language key; never null (an unknown key may come back as the key itself).
  // The text must stay valid while the caller uses it.
  virtual const char* GetText(const char* key) const = 0;
};
