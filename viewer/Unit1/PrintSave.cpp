// Printing the shown picture and saving copies of it.
#include "viewer/Unit1.h"

void TfrmMain::bindPrintSaveCommands()
{
}
