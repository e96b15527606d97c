// The abstract packable record: the base of every message object.
//
// A record writes its body into a buffer (Pack) and reads it back (Unpack). Every read or
// write of n bytes is announced to the bounds hook first (CheckUnpackLen / CheckPackLen);
// an implementation reads or writes nothing when the hook answers false, so a short packet
// or a full buffer can never be overrun.
//
// Threads: the bounds state is per thread. The client packs and unpacks on its network
// thread only; a server may pack on several threads without them sharing it.
#pragma once

#include <list>

class CDataPacker {
 public:
  virtual ~CDataPacker();

  // Bounds hooks: account for `need` more bytes and answer whether they still fit the
  // buffer being packed into / the packet being unpacked. An overrun is logged once and
  // leaves the flag cleared until the next InitPackData / InitUnpackData.
  virtual bool CheckPackLen(unsigned int need);
  virtual bool CheckUnpackLen(unsigned int need);

  // Reads the body at `src` and returns the number of bytes read; the base reads nothing.
  virtual unsigned int Unpack(unsigned char* src);
  // Writes the body at `dst` and returns the number of bytes written; the base writes
  // nothing.
  virtual unsigned int Pack(unsigned char* dst);
  // Debug dump of the fields; the base dumps nothing.
  virtual void ShowData();
  // A new object of the same concrete class; the base logs and returns null.
  virtual CDataPacker* Create();
  // Dumps every element of a list between begin and end lines.
  virtual void ShowListData(const std::list<CDataPacker*>& items);

  static void InitPackData(unsigned int bufLen);
  static void InitUnpackData(unsigned int packetLen);
  static bool ProcessSuccessed();
  // Bytes of the current packet not yet accounted by CheckUnpackLen (0 after an overrun).
  // Bodies whose length follows from the packet size read this many.
  static unsigned int UnpackBytesLeft();
  // Bytes of the current pack buffer not yet accounted by CheckPackLen.
  static unsigned int PackBytesLeft();

 protected:
  CDataPacker() = default;
  CDataPacker(const CDataPacker&) = default;
  CDataPacker& operator=(const CDataPacker&) = default;
};
