#pragma once

// Puts standard output and standard error in binary mode, so that a line ends with LF alone on
// every system (text mode on Windows would write CR LF). Call it before anything is written.
void useBinaryOutput();
