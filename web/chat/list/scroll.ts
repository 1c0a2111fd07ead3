// Whether a row needs scrolling to: any part of it outside the list's box.

interface Edges {
  top: number
  bottom: number
}

export function isRowHidden(box: Edges, row: Edges): boolean {
  return row.top < box.top || row.bottom > box.bottom
}
