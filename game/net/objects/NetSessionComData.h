#pragma once
// The session's settings as the session object carries them. The host's session manager
// writes them; on every copy that receives them (at creation and at each update) the session
// manager reads them back, and a newly created copy also tells it that the settings changed.

#include "game/net/generated/NetSessionCom_DDL.h"

namespace Corvane {
class DOOperation;
}  // namespace Corvane

namespace zyn {

class NetSessionComData : public Corvane::_DS_NetSessionComData {
 public:
  void AfterOperation(Corvane::DOOperation& operation) override;
};

}  // namespace zyn
