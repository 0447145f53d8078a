#pragma once

// The commands of tandrel-cli. Each takes the arguments after its name and returns the exit
// status; a UsageError may pass out of it.

#include "console.h"

#include <QStringList>

namespace tandrel::cli {

int readCommand(const QStringList& arguments, Console& console);
int writeCommand(const QStringList& arguments, Console& console);
int diffCommand(const QStringList& arguments, Console& console);
int scanCommand(const QStringList& arguments, Console& console);
int backupCommand(const QStringList& arguments, Console& console);
int restoreCommand(const QStringList& arguments, Console& console);
int portsCommand(const QStringList& arguments, Console& console);
int getCommand(const QStringList& arguments, Console& console);
int setCommand(const QStringList& arguments, Console& console);
int sendCommand(const QStringList& arguments, Console& console);
int pollCommand(const QStringList& arguments, Console& console);

} // namespace tandrel::cli
