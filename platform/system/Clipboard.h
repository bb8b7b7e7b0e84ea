#pragma once

namespace plat {

class Graphic;

// Replaces the system clipboard's contents with a picture: a bitmap as a bitmap (an
// indexed one with its palette), any other picture as its decoded 24-bit bitmap.
// Raises when there is no clipboard to open.
void copyPictureToClipboard(const Graphic& graphic);

} // namespace plat
