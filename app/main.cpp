// Morvalitren: staff roster program.
#include "app/Aplicacio.h"

int main(int argc, char** argv) { return ExecutarPrograma(argc, argv); }
