// The program's entry: the whole run, and its status as the process exit status. The command line is not read.

#include "shell/startup.h"

int main() { return UmsatzboteMain(); }
