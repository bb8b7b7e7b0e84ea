// The slide show and the spoken comments.
#include "viewer/Unit1.h"

void TfrmMain::bindSlideShowCommands()
{
}
