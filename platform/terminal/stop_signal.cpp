/*
 * Defines the shared stop note, which starts at 0: no stop requested.
 */
#include "platform/terminal/stop_signal.h"

namespace tvk {

volatile int g_stop_signal = 0;

}  // namespace tvk
