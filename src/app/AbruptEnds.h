#pragma once
// The ends of the run that skip the unwinding of the stack, where no output's own Abort
// runs, and what each does so that no hidden temporary of an output under way stays behind
// (the earlier files of the outputs' names stay as they are; one written in place keeps
// what was written):
//  - exit() from inside the run, Xlib's and Qt's answer to a lost display: EndRunAtExit;
//  - a write past the process's file-size limit (RLIMIT_FSIZE), whose SIGXFSZ would end the
//    process: taken, the write fails with EFBIG instead, which the write layer tells as a
//    full disk and drops as any failed write;
//  - a write into a pipe or socket whose reader has gone (SIGPIPE, which would end the
//    process without a word): taken, the write fails with EPIPE;
//  - an uncaught exception (std::terminate): the temporaries go before the terminate
//    handler that was in place ends the process.
// A fatal signal (a crash) is left alone: its handler could run only async-signal-safe
// code, and the process's state is not to be trusted there.

// Takes SIGXFSZ, SIGPIPE and std::terminate as above; once, on the main thread, before the run.
void InstallAbruptEnds();

// The end at exit() from inside the run: the temporaries of the outputs under way go first,
// so that a failure of what follows cannot leave them; then `writeBack` runs when given (the
// run's data: the documents' settings files and the program's settings), and the process
// ends with exit()'s code 1 without the static teardown, whose objects hold windows.
[[noreturn]] void EndRunAtExit(void (*writeBack)());
