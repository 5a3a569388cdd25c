#pragma once
#include "device/device_link.h"

// The live view's own reader: while output is stopped and the window is
// shown, a thread of its own reads the handle so that its reports reach the
// link's live input; while output runs, the worker's reads do that. This is
// the only place that reads the handle for the view.

// Starts the thread on the link unless it runs already.
void startLiveReader(DeviceLink& link);
// Stops the thread and waits for it to end; the device is closed by then,
// so output may open it. Nothing happens when no thread runs.
void stopLiveReader();
