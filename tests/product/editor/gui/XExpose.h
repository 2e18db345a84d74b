#pragma once

namespace hvntest
{
// Makes the X server send the window an expose of its whole area. False without a display.
bool exposeNativeWindow (void* nativeHandle);
} // namespace hvntest
