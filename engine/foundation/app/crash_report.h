#pragma once
// The crash report: installed before the main routine runs, so it covers the whole life of the
// process, and pointed at the log folder, the log file and the configured reporter program once the
// configuration and the log are open.

// Installs the crash handler (a static initialiser does so as well). Returns true.
bool InstallCrashHandler();
// Prepares the report targets from the configuration: the folder `log_directory`, the current log
// file and the reporter program `crash_reporter` (default "bin/mb"), started only when it exists. A
// relative reporter path is taken from the executable's folder, here, once.
bool PrepareCrashReport();
