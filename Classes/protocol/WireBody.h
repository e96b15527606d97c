// Helpers shared by the message classes for reading bodies whose length is not fixed:
// little-endian field reads, terminated text copies, the answer for a malformed body, and
// the extension items that follow the fixed part of some bodies.
//
// Threads: pure functions; any thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wire {

uint16_t ReadU16(const unsigned char* p);
uint32_t ReadU32(const unsigned char* p);

// Copies min(srcLen, dstSize - 1) bytes and terminates them; returns the bytes copied.
unsigned int CopyText(char* dst, unsigned int dstSize, const unsigned char* src,
                      unsigned int srcLen);

// Logs why the body of `what` is malformed and returns a consumed count that differs from
// `bodyLen`, so the receive path drops the packet: `need` when it differs, else one more.
unsigned int Reject(const char* what, unsigned int bodyLen, unsigned int need,
                    const char* why);

// Extension items after a fixed part. Each item: u16 size of its data, u16 type (0 ends),
// then the data. A text item whose type names a field is stored truncated to the field's
// capacity minus one and terminated; other types are skipped; an item running past the
// body ends the reading.
struct ExtensionField {
  uint16_t type;
  char* text;
  unsigned int capacity;
};
void ReadExtensionItems(const unsigned char* body, unsigned int fixedLen, unsigned int bodyLen,
                        const ExtensionField* fields, size_t fieldCount, const char* what);

// Writes one item head and its data at `dst`; returns the bytes written (4 + size).
unsigned int WriteExtensionItem(unsigned char* dst, uint16_t type, const void* data,
                                uint16_t size);

// Debug dump: the class name, the body length and its first bytes in hexadecimal.
void LogBody(const char* what, const void* body, unsigned int len);

}  // namespace wire
