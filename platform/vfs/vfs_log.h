// The module has no engine to log through: its lines go to standard error.
#pragma once

[[gnu::format(printf, 1, 2)]] void VfsLog(const char* format, ...);
