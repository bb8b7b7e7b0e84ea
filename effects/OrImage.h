#pragma once

// Puts the unit's variables (the noise generator's state) back at their start values.
void resetOrImage();
