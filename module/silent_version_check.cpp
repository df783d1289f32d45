#include "module/silent_version_check.h"

#include "module/resource_strings.h"

namespace pvex {

SilentVersionCheck::~SilentVersionCheck() { Abandon(); }

bool SilentVersionCheck::Start(std::function<void()> notify) {
  {
    std::lock_guard<std::mutex> guard(exchange_->mutex);
    if (exchange_->abandoned) return false;
  }
  if (StillHoldsModule()) return false;
  thread_.reset();
  // The thread gets copies of what it uses: the ports (references to platform services that
  // live as long as the module), the exchange and the notification.
  thread_ = startThread_(
      [ports = ports_, exchange = exchange_, notify = std::move(notify)] { Run(ports, exchange, notify); });
  return thread_ != nullptr;
}

void SilentVersionCheck::Run(const VersionCheckPorts& ports, const std::shared_ptr<Exchange>& exchange,
                             const std::function<void()>& notify) {
  const VersionCheckOutcome outcome = VersionCheck(ports).Fetch(IDS_UPDATE_ADDRESS, kSilentCheckLimits);
  // Under the lock, so that Abandon either comes first (nothing is kept or posted) or waits
  // until the notification is out.
  std::lock_guard<std::mutex> guard(exchange->mutex);
  if (exchange->abandoned) return;
  exchange->outcome = outcome;
  if (notify) notify();
}

void SilentVersionCheck::Deliver() {
  std::optional<VersionCheckOutcome> outcome;
  {
    std::lock_guard<std::mutex> guard(exchange_->mutex);
    if (exchange_->abandoned) return;
    outcome.swap(exchange_->outcome);
  }
  // Silent: only a newer version speaks.
  if (outcome) VersionCheck(ports_).Report(*outcome, /*report=*/false);
}

void SilentVersionCheck::Abandon() {
  std::lock_guard<std::mutex> guard(exchange_->mutex);
  exchange_->abandoned = true;
  exchange_->outcome.reset();
}

bool SilentVersionCheck::StillHoldsModule() { return thread_ != nullptr && !thread_->HasEnded(); }

}  // namespace pvex
