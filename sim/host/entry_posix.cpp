/*
 * Passes the arguments, less the program's name, to the host's Main and returns its status.
 */
#include "main.h"

int main(int argc, char** argv) { return reentrust::sim::Main({argv + 1, argv + argc}); }
