// Which ad network serves: the one set, else the house network. Apart from
// the interface so that the interface does not lean on one implementation.
#include "services/ad_network.h"
#include "services/house_ad_network.h"

namespace {
// Never destroyed: listeners unregister during process exit, after other
// statics may be gone, and must still find the network (or its absence).
AdNetwork*& Slot() {
  static AdNetwork* network = nullptr;
  return network;
}
}  // namespace

AdNetwork& AdNetwork::Current() {
  AdNetwork*& network = Slot();
  if (!network) network = new HouseAdNetwork();
  return *network;
}

void AdNetwork::SetCurrent(std::unique_ptr<AdNetwork> network) {
  AdNetwork*& slot = Slot();
  AdNetwork* previous = slot;
  slot = network ? network.release() : new HouseAdNetwork();
  delete previous;
}

bool AdNetwork::IsCurrent(const AdNetwork* network) { return network && Slot() == network; }
