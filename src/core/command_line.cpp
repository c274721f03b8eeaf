/*
 * Case-sensitive substring test for switches; an empty name matches any command line.
 */
#include "core/command_line.h"

bool HasSwitch(const std::string& commandLine, const char* name) {
    return commandLine.find(name) != std::string::npos;
}
