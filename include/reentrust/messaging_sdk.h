// R8SDK, the messaging library, which the module finds by name at run time. All texts are GBK.
//
// An interface is a table of operations: the three of IReferenceCounted, then its own, whose positions count from 1.
// Those after the last one that the module calls are left out. No exception passes through an operation.
//
// An object that a function returns carries one reference, which the caller releases. A callee that keeps an argument
// adds a reference of its own. A returned text stays the object's, and is valid until the next call on that object.
//
// On 32-bit Windows every operation is __thiscall, the callbacks' too: the object comes in ECX, the arguments on the
// stack, and the callee removes them. They are not __stdcall as in COM. The factories at the end are __cdecl: the
// caller removes the arguments. A library with other conventions needs an adapter, or it corrupts the stack.
#pragma once

#include "reentrust/abi.h"

// Holds the place of an operation that the module does not call.
#define R8_UNUSED(position) \
  virtual void Unused##position() {}

// Any thread may call these.
struct IReferenceCounted {
  virtual int32_t QueryInterface(const void* id, void** object) = 0;  // 0 when the object has that interface
  virtual int32_t AddRef() = 0;
  virtual int32_t Release() = 0;

 protected:
  ~IReferenceCounted() = default;
};

struct IConnectionInterface;
struct CSubscribeInterface;

// Accompanies every message. It and what it points to are valid until the notification returns.
struct TReceiveRecord {
  const void* FilterData;  // a packed result set with the columns keyword1 to keyword10
  int32_t FilterLength;
  char Reserved[8];
  char TopicName[260];
};
REENTRUST_SIZE_32(TReceiveRecord, 276);

constexpr int kKeywordCount = 10;
constexpr char kEmptyKeyword[] = "\x01";   // stands for a keyword that is empty
constexpr char kFilterSeparator = '\x02';  // parts the values that one filter condition accepts
constexpr int32_t kLinkWorking = 2;        // of LinkState

// [sdk-thread] The module implements this. The library calls every position, so each has its number of arguments.
struct IConnectionCallback : IReferenceCounted {
  using Word = intptr_t;

  virtual void Notice1(IConnectionInterface*) {}
  virtual void Notice2(IConnectionInterface*) {}
  virtual void Registered(IConnectionInterface* connection) = 0;
  virtual void ConnectionLost(IConnectionInterface* connection) = 0;
  virtual void Notice5(IConnectionInterface*, Word, Word, Word, Word) {}
  virtual void Notice6(IConnectionInterface*, Word, Word, Word) {}
  virtual void Notice7(IConnectionInterface*, Word, Word, Word) {}
  virtual void Notice8(IConnectionInterface*, Word, Word, Word, Word, Word) {}
  virtual void Notice9(IConnectionInterface*, Word, Word, Word) {}
  virtual void Notice10(IConnectionInterface*, Word, Word, Word) {}
  virtual void Notice11(IConnectionInterface*, Word, Word, Word) {}
  virtual void Notice12(IConnectionInterface*, Word, Word) {}
  virtual void Notice13(IConnectionInterface*, Word, Word, Word) {}
  virtual void Notice14(IConnectionInterface*, Word, Word, Word, Word) {}
};

// [sdk-thread] The module implements this.
struct ISubscriberCallback : IReferenceCounted {
  // `data` is a packed result set.
  virtual void DataArrived(CSubscribeInterface* subscriber, int32_t index, const void* data, int32_t length,
                           const TReceiveRecord* record) = 0;
  virtual void Notice2(CSubscribeInterface*, intptr_t, intptr_t) {}
};

// clang-format off

struct IConfigInterface : IReferenceCounted {
  R8_UNUSED(1) R8_UNUSED(2) R8_UNUSED(3) R8_UNUSED(4)
  virtual void PutText(const char* section, const char* key, const char* value) = 0;
};

struct IConnectionInterface : IReferenceCounted {
  virtual int32_t BindCallback(IConnectionCallback* callback) = 0;  // 0 when accepted
  virtual int32_t Open(int32_t timeout_ms) = 0;  // 0 when connected, below 0 an error code, above 0 neither
  virtual void Shut() = 0;
  R8_UNUSED(4) R8_UNUSED(5) R8_UNUSED(6) R8_UNUSED(7) R8_UNUSED(8) R8_UNUSED(9) R8_UNUSED(10) R8_UNUSED(11)
  R8_UNUSED(12)
  virtual const char* ErrorText(int32_t code) = 0;
  R8_UNUSED(14) R8_UNUSED(15) R8_UNUSED(16) R8_UNUSED(17) R8_UNUSED(18) R8_UNUSED(19) R8_UNUSED(20) R8_UNUSED(21)
  R8_UNUSED(22) R8_UNUSED(23) R8_UNUSED(24)
  virtual CSubscribeInterface* MakeSubscriber(ISubscriberCallback* callback, const char* name, int32_t timeout_ms,
                                              int32_t, int32_t) = 0;  // null on failure
  R8_UNUSED(26) R8_UNUSED(27)
  virtual const char* LastErrorText() = 0;
};

struct ISubscribeParameter : IReferenceCounted {
  virtual void PutTopic(const char* topic) = 0;
  virtual void PutAppData(const void* data, int32_t length) = 0;
  virtual void PutFilter(const char* field, const char* value) = 0;  // adds one condition
  R8_UNUSED(4)
  virtual void PutOptionA(int32_t value) = 0;
  virtual void PutOptionB(int32_t value) = 0;
};

struct CSubscribeInterface : IReferenceCounted {
  // The subscription's index when above 0, else an error code.
  virtual int32_t AddSubscription(ISubscribeParameter* parameter, int32_t timeout_ms, void*, void*) = 0;
  virtual int32_t DropSubscription(int32_t index) = 0;  // 0 or an error code
  R8_UNUSED(3) R8_UNUSED(4) R8_UNUSED(5) R8_UNUSED(6) R8_UNUSED(7)
  virtual int32_t LinkState() = 0;
};

// A table with a current row. Columns count from 0.
struct IZ4ResultSet : IReferenceCounted {
  virtual int32_t FieldCount() = 0;
  virtual const char* FieldName(int32_t column) = 0;
  virtual char FieldKind(int32_t column) = 0;  // S text, I integer, F floating point, R raw bytes; in either case
  virtual int32_t FieldScale(int32_t column) = 0;
  virtual int32_t FieldWidth(int32_t column) = 0;
  R8_UNUSED(6)
  virtual const char* TextAt(int32_t column) = 0;
  virtual const char* TextOf(const char* name) = 0;
  R8_UNUSED(9) R8_UNUSED(10)
  virtual double DoubleAt(int32_t column) = 0;
  R8_UNUSED(12)
  virtual int32_t IntegerAt(int32_t column) = 0;
  R8_UNUSED(14) R8_UNUSED(15)
  virtual const void* BytesOf(const char* name, int32_t* length) = 0;
  R8_UNUSED(17)
  virtual void Advance() = 0;
  virtual int32_t AtEnd() = 0;  // 1 once past the last row, else 0
  R8_UNUSED(20) R8_UNUSED(21)
};

// Its positions go on from those of IZ4ResultSet.
struct IZ4UnPacker : IZ4ResultSet {
  R8_UNUSED(22) R8_UNUSED(23) R8_UNUSED(24) R8_UNUSED(25) R8_UNUSED(26) R8_UNUSED(27) R8_UNUSED(28)
  virtual int32_t RowTotal() = 0;
  virtual void Rewind() = 0;
};

// clang-format on

#undef R8_UNUSED

// The module calls no operation of these.
struct CPublishInterface : IReferenceCounted {};
struct IESBMessage : IReferenceCounted {};
struct ITagItem : IReferenceCounted {};

// The library's exports. Each gives null on failure. A reader may point into `data`, which therefore outlives it.
typedef IConfigInterface* NewConfigFunction(void);
typedef IConnectionInterface* NewConnectionFunction(IConfigInterface* config);
typedef IESBMessage* NewESBMessageFunction(int32_t);
typedef IZ4UnPacker* NewUnPackerFunction(const void* data, int32_t length);
typedef ISubscribeParameter* NewSubscribeParamFunction(void);
