// The process-wide signal handling of the programs: a hang-up flag that the
// caller's line reads as carrier loss, and handlers that put the sysop's
// terminal back before a signal ends the program.
#pragma once

namespace dv::platform::posix {

// Sets the function that puts the sysop's terminal back when a signal ends the
// program. It runs inside a signal handler: it must be async-signal-safe.
// Null clears it.
void set_emergency_restore(void (*restore)());

// Takes over the signals that end a program by default (SIGINT, SIGQUIT,
// SIGTERM, SIGHUP, SIGABRT, SIGSEGV, ...): each runs the emergency restore
// and then ends the program as the signal would have. Signals already ignored
// or handled are left alone.
void install_fatal_handlers();

// The signals of job control that stop a program (SIGTSTP, SIGTTIN, SIGTTOU)
// are ignored from now on: a door is never stopped while a caller waits on
// it, whatever its process group does on the terminal. Its terminal code
// keeps to the foreground itself; a child that starts another program puts
// them back.
void ignore_job_control_stops();

// From now on SIGHUP and SIGTERM only set the hang-up flag (interrupting a
// blocked read, write or wait); a second one while the flag is set ends the
// program as a fatal signal. SIGPIPE is ignored, so that a failed write
// reports an error instead.
void watch_hangup_signals();

// True once SIGHUP or SIGTERM arrived after watch_hangup_signals().
bool hangup_signalled();

// Forgets an earlier hang-up signal.
void clear_hangup_signal();

}  // namespace dv::platform::posix
