// The message that a window object's handlers receive, and the response table entries that
// bind a control ID to a handler.
#pragma once

#include "../win_types.h"

struct TMessage {
  HWND Receiver;
  UINT Message;
  WPARAM WParam;  // packed as win_messages.h says
  LPARAM LParam;
  LRESULT Result;
};
using RTMessage = TMessage&;

class TWindowsObject;
using TResponseHandler = void (TWindowsObject::*)(RTMessage);

struct TResponseEntry {
  int Id;
  TResponseHandler Handler;
};

// A response table row for a handler of a class derived from TWindowsObject.
template <class TDerived>
constexpr TResponseEntry BindControl(int id, void (TDerived::*handler)(RTMessage)) {
  return TResponseEntry{id, static_cast<TResponseHandler>(handler)};
}
