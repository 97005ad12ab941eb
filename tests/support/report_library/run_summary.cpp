/*
 * Collects the texts and counts of a run summary and draws them as a headline, coloured rows, a
 * note and a button. Each setter stores its value and then calls Refresh, so setters may come
 * before or after Show. Texts live in fields_ under names shared by the setters, Show and
 * BuildScene, while the rows are also kept in labels_ and counts_ for drawing.
 */
#include "tests/support/report_library/run_summary.h"

namespace quorvane_stand_in {

StandInRunSummary::StandInRunSummary(StandInFactory* factory)
    : ClosableWindow("RunSummary", 440, 300, factory, "OnSummaryClosed") {}

void StandInRunSummary::Release() {
  ReleaseCall([this] { DestroyNow(); });
}

void StandInRunSummary::SetText(const char* operation, const wchar_t* text) {
  Call(operation, [&] { return Quote(text); }, [&] {
    CheckText(operation, text);
    // Skipping the three letters of "Set" gives the field name: "SetHeadline" is stored as
    // "Headline", the name that Show and BuildScene look up.
    fields_.SetText(operation + 3, text);
    Refresh();
  });
}

void StandInRunSummary::SetCloseText(const wchar_t* text) { SetText("SetCloseText", text); }
void StandInRunSummary::SetHeadline(const wchar_t* text) { SetText("SetHeadline", text); }
void StandInRunSummary::SetNote(const wchar_t* text) { SetText("SetNote", text); }

void StandInRunSummary::SetRow(int32_t index, uint32_t count, const wchar_t* label) {
  Call("SetRow", [&] { return std::to_string(index) + " " + std::to_string(count) + " " + Quote(label); },
       [&] {
         CheckText("SetRow", label, "label");
         // Valid rows are 0 to 3. Slot 4 exists in the arrays but belongs to SetErrorRow, so index
         // 4 is a breach too, and a rejected call changes no row.
         if (index < 0 || index >= kRows) {
           Breach("row index out of range: " + Name() + ".SetRow " + std::to_string(index));
           return;
         }
         labels_[index] = CopyText(label);
         counts_[index] = count;
         fields_.SetValue("Row" + std::to_string(index), std::to_string(count) + " " + Quote(label));
         Refresh();
       });
}

void StandInRunSummary::SetErrorRow(uint32_t count, const wchar_t* label) {
  Call("SetErrorRow", [&] { return std::to_string(count) + " " + Quote(label); }, [&] {
    CheckText("SetErrorRow", label, "label");
    labels_[kRows] = CopyText(label);
    counts_[kRows] = count;
    fields_.SetValue("ErrorRow", std::to_string(count) + " " + Quote(label));
    Refresh();
  });
}

void StandInRunSummary::Show() {
  Call("Show", nullptr, [&] {
    std::wstring caption = fields_.Text("Headline");
    // A caption has one line: "Done\r\n3 mails" gives "Done". Without a line break, find_first_of
    // returns npos and substr keeps everything.
    caption = caption.substr(0, caption.find_first_of(L"\r\n"));
    ShowNow(caption);
  });
}

void StandInRunSummary::OnButton(const std::string& name) {
  if (name == "close") CloseNow();
}

std::string StandInRunSummary::Content() {
  return ShownLine() + fields_.Lines();
}

void StandInRunSummary::BuildScene(Scene* scene) {
  scene->AddBlock(16, 14, 408, 46, fields_.Text("Headline"), Scene::Font::kHeading);
  // The bound includes kRows, the error row. Rows start at 70, 94, 118, 142 and 166, so the last
  // ends at 186, just above the note at 196.
  for (int i = 0; i <= kRows; ++i) {
    const int y = 70 + i * 24;
    // Rows 0-3 run from No Phishing to Phishing; category codes order them differently.
    static const int32_t kCategoryOfRow[kRows + 1] = {0, 1, 2, 3, -1};
    // The error row's -1 falls through to the grey default of CategoryColour.
    scene->AddFill(20, y + 5, 10, 10, CategoryColour(kCategoryOfRow[i]));
    scene->AddLine(40, y, 270, 20, labels_[i]);
    scene->AddLine(320, y, 90, 20, std::to_wstring(counts_[i]), Scene::Font::kBold);
  }
  scene->AddBlock(16, 196, 408, 48, fields_.Text("Note"), Scene::Font::kNormal, kQuietInk);
  scene->AddButton("close", fields_.Text("CloseText"), 300, 256, 124, 28);
}

}  // namespace quorvane_stand_in
