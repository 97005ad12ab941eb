// The domain rows a report window holds, each with its links, under the handles the window
// hands out for them, and their drawing as one list. Handles count up from 1 and never repeat;
// the rows of the current list have consecutive handles from the first row's, so a link row
// finds its domain row with one look-up however many rows there are, and a handle of an earlier
// list is unknown. Row is a record with a `handle` and a vector `links`. User-interface thread.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/report_library/stand_in_window.h"

namespace quorvane_stand_in {

template <typename Row>
class DomainRows {
 public:
  // Adds the row under the next handle; that handle.
  uint32_t Add(Row row) {
    row.handle = next_handle_++;
    rows_.push_back(std::move(row));
    return rows_.back().handle;
  }
  // Starts a new list: the rows so far and their handles are gone.
  void Clear() {
    rows_.clear();
    first_handle_ = next_handle_;
  }
  // The row of a handle of the current list; NULL for any other.
  Row* Find(uint32_t handle) {
    return handle >= first_handle_ && handle - first_handle_ < rows_.size()
               ? &rows_[handle - first_handle_]
               : nullptr;
  }

  // The domain row under which object's AddLinkRow puts a link row; NULL, after a breach of
  // object's, for a null link row or a handle not of the current list.
  Row* OwnerOfLink(StandInObject* object, const void* link, uint32_t handle) {
    if (link == nullptr) {
      object->Breach("null row: " + object->Name() + ".AddLinkRow");
      return nullptr;
    }
    Row* owner = Find(handle);
    if (owner == nullptr) {
      object->Breach("unknown row handle " + std::to_string(handle) + ": " + object->Name() +
                     ".AddLinkRow");
    }
    return owner;
  }

  size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  Row& operator[](size_t i) { return rows_[i]; }
  const Row& operator[](size_t i) const { return rows_[i]; }
  typename std::vector<Row>::iterator begin() { return rows_.begin(); }
  typename std::vector<Row>::iterator end() { return rows_.end(); }
  typename std::vector<Row>::const_iterator begin() const { return rows_.begin(); }
  typename std::vector<Row>::const_iterator end() const { return rows_.end(); }

 private:
  std::vector<Row> rows_;
  uint32_t next_handle_ = 1;
  uint32_t first_handle_ = 1;  // the handle of rows_[0]
};

// Where a column of the rows lies: its left edge and width.
struct ColumnPlace {
  int x;
  int w;
};

// Where a list of rows is drawn: its left edge and width, the band from top to bottom, and the
// heights of a domain row and of a link row.
struct RowArea {
  int left;
  int width;
  int top;
  int bottom;
  int domainHeight;
  int linkHeight;
};

inline constexpr COLORREF kSelectedRow = RGB(222, 233, 250);

// Draws the rows from the area's top while they fit: each domain row (filled when it is the
// selected one, a click target "domain<i>") through drawDomain(row, y), then its links through
// drawLink(link, y, n), n counting the links drawn over the whole list. Rows and links that do
// not fit are left out.
template <typename Row, typename DrawDomain, typename DrawLink>
void DrawRows(Scene* scene, const DomainRows<Row>& rows, size_t selected, const RowArea& area,
              DrawDomain drawDomain, DrawLink drawLink) {
  int y = area.top;
  size_t linkIndex = 0;
  for (size_t i = 0; i < rows.size() && y + area.domainHeight <= area.bottom; ++i) {
    const Row& row = rows[i];
    if (i == selected) scene->AddFill(area.left, y, area.width, area.domainHeight, kSelectedRow);
    scene->AddTarget("domain" + std::to_string(i), area.left, y, area.width, area.domainHeight);
    drawDomain(row, y);
    y += area.domainHeight;
    for (const auto& link : row.links) {
      if (y + area.linkHeight > area.bottom) break;
      drawLink(link, y, linkIndex);
      y += area.linkHeight;
      ++linkIndex;
    }
  }
}

}  // namespace quorvane_stand_in
