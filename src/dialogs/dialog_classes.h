// The dialog classes that GUI files name by class.
#pragma once

// Adds every dialog class of this library to the GUI factory; start-up calls it before the
// first GUI file is read.
void RegisterDialogClasses();
