#include "engine/log.h"

int main() {
  engine::Log::Info("nonogram starting");
  return 0;
}
