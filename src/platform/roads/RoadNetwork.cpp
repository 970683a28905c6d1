#include "platform/roads/RoadNetwork.h"

namespace tv::roads {

const std::vector<glm::vec3>* NetworkRoad::GetLanePoints(int, LaneDirection) const {
    return nullptr;
}
RoadConnection* NetworkRoad::GetConnectionAtStart(int& connectionIndex) const {
    connectionIndex = -1;
    return nullptr;
}
RoadConnection* NetworkRoad::GetConnectionAtEnd(int& connectionIndex) const {
    connectionIndex = -1;
    return nullptr;
}
const std::vector<const LaneConnector*>* RoadConnection::GetLaneData(int, int) const {
    return nullptr;
}
NetworkRoad* RoadConnection::GetConnectedRoad(int, RoadEnd& connectedTo) const {
    connectedTo = RoadEnd::None;
    return nullptr;
}
RoadNetwork* RoadNetwork::Instance() {
    return nullptr;
}
void RoadNetwork::Build(RoadNetworkData) {}
glm::vec3 GetPosition(const std::vector<glm::vec3>&, glm::vec3 position, float&, int&, float&) {
    return position;
}

}  // namespace tv::roads
