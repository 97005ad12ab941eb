// The observer topics through which the component talks to the extension's script side.
#pragma once

namespace host {

// Mozilla's observer service matches topics by their exact text, so a spelling changed here must
// change on the script side as well, or its observer is no longer notified.
constexpr char kTopicStartupComplete[] = "baitward:extensionStartupComplete";
constexpr char kTopicResourceLoaded[] = "baitward:resourceloaded";
constexpr char kTopicChangeStatusButton[] = "baitward:changeStatusButton";
constexpr char kTopicSetStopButton[] = "baitward:setStopButton";
constexpr char kTopicShowStatusReport[] = "baitward:showStatusReport";
constexpr char kTopicMoveToPhishingFolder[] = "baitward:moveToPhishingFolder";
constexpr char kTopicMassMoveToPhishingFolder[] = "baitward:massMoveToPhishingFolder";
constexpr char kTopicDeleteCurrentMail[] = "baitward:deleteCurrentMail";
constexpr char kTopicEmptyPhishingFolder[] = "baitward:emptyPhishingFolder";
// The count does not come back through the notification itself; it arrives in a separate call to
// SetPhishingCount.
constexpr char kTopicGetPhishingCount[] = "baitward:getPhishingCount";
constexpr char kTopicInitToolbarStrings[] = "baitward:initToolbarStrings";

}  // namespace host
