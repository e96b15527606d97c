// Compile-time checks shared by every wire record, and the keep-alive record.
//
// A wire record is the byte image of a message body: fixed-width integers in little-endian
// order (the host order on every target we build for), one-byte flags, zero-terminated GBK
// text in fixed char arrays, nested records and arrays in place. Gaps that the peer fills
// or skips are declared as byte arrays, so no record has compiler padding: every byte of
// the image is a named member, and copying the record copies exactly the wire bytes.
// Records whose offsets put a 16- or 32-bit field at an odd or non-multiple-of-4 place are
// declared inside #pragma pack(push, 1); members of those are read and written by value
// only (never take their address).
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "wire records are copied as host images; a big-endian target needs byte swapping");

// Size, copyability and "no implicit padding" of a record.
#define DDZ_WIRE_RECORD(T, bytes)                                                        \
  static_assert(sizeof(T) == (bytes), #T " must be " #bytes " bytes on the wire");      \
  static_assert(std::is_trivially_copyable<T>::value && std::is_standard_layout<T>::value, \
                #T " must be a plain record");                                          \
  static_assert(std::has_unique_object_representations<T>::value,                        \
                #T " has padding the wire does not know")

// Offset of one field.
#define DDZ_WIRE_FIELD(T, field, offset) \
  static_assert(offsetof(T, field) == (offset), #T "::" #field " must sit at " #offset)

// Keep-alive, main 0 sub 1 (8 bytes, both directions). The server sends it; the client
// answers with the very same bytes and never looks inside.
//   0  u8[8] cbData  opaque
struct CMD_KN_DetectSocket {
  uint8_t cbData[8];
};
DDZ_WIRE_RECORD(CMD_KN_DetectSocket, 8);
