// Program start-up and shutdown: the forms in their fixed order, the message loop.
#pragma once
#include <QStringList>

// Program start-up and shutdown.
namespace Project1 {

// Puts every unit variable back at its start value.
void resetUnits();
// Application title and help file, then the eight forms in their fixed order.
// params are the command-line parameters after the program's name.
void startUp(const QStringList& params);
// Destroys the forms, last created first, then resets the unit variables.
void shutDown();
// The whole program: start-up, message loop, shutdown.
int runProgram(int argc, char** argv);

} // namespace Project1
