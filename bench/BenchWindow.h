#pragma once

// Destroys the main window the window benchmark made, before the application object goes.
void closeBenchWindow();
