/*
 * Supplies a reset function whose empty body changes no state when called.
 */
#include "effects/OrImage.h"

void resetOrImage() {}
