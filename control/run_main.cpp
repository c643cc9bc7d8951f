// velmor-run's entry point: programs as text from the shell.
#include "control/textrun.h"

int main(int argc, char **argv) { return velmor_run(argc, argv); }
