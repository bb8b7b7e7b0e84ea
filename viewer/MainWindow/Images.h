// The images of the main window's image list, by index.
#pragma once

namespace MainWindowImages {
enum ImageIndex {
    imNew, imOpen, imAdd, imPrint, imSettings, imSlideShow, imRotateLeft, imRotateRight,
    imEffects, imFrame, imUndo, imFollow, imView, imHelp, imZoomOut, imZoomIn,
    imPlay, imRecord, imRecDel, imStop, imExit, imCopy
};
// The glyph files of the images, in the order above.
inline const char* const ImageNames[] = {
    "new", "open", "add", "print", "settings", "slideshow", "rotateleft", "rotateright",
    "effects", "frame", "undo", "follow", "view", "help", "zoomout", "zoomin",
    "play", "record", "recdel", "stop", "exit", "copy"};
}
