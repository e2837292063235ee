#include "app/quillo.h"

int main(int argc, char** argv) {
  return QuilloMain(argc, argv);
}
