#include "app/modules.h"

void LoadModules() {
    BindVideoModule();
    BindFileSystemModule();
}
