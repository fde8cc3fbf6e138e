/*
 * Forwards ownership checks and remote calls to the view's system by view id; without a system
 * both return false and destruction has nothing to unregister.
 */
#include "net/engine/NetworkView.h"

#include "net/engine/NetworkSystem.h"

namespace net {

bool NetworkView::IsMine() const { return system_ != nullptr && system_->service().IsMine(viewId_); }

bool NetworkView::SendCall(std::string_view method, CallTarget target, std::vector<Value> args) {
  return system_ != nullptr && system_->service().SendCall(viewId_, method, target, std::move(args));
}

void NetworkView::OnDestroy() {
  if (system_ != nullptr) system_->Forget(*this);
}

}  // namespace net
