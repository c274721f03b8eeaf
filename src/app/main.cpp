/*
 * Joins the arguments after the program name with single spaces and hands them to GameMain as one
 * string.
 */
#include <string>

#include "app/startup.h"

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
    }
    return GameMain(commandLine);
}
