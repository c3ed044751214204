// zephtal-convert: converts a text in the line markup into an HTML page from the command line.
#include "convert_cli.h"

int main(int argc, char** argv) { return zephtal::RunConvertCli(argc, argv); }
