#pragma once

namespace Tovu {

// The MD2 normal table: 162 unit directions in the file's axes (z up),
// chosen by index per vertex of a frame. Ours is the set of vertices of an
// icosahedron subdivided twice and pushed out onto the unit sphere:
//   0-11   the icosahedron's vertices, (0, +-1, +-g), (+-1, +-g, 0),
//          (+-g, 0, +-1) with g the golden ratio, signs + before -, in that
//          order of the three groups;
//   12-41  the midpoints of its 30 edges;
//   42-161 the midpoints of the 120 edges of the 80-triangle sphere made
//          from the first split.
// Edges are taken triangle by triangle, each triangle's edges in order, a
// midpoint numbered when first met; triangles are the vertex triples in
// ascending index order, and each split turns a triangle into its three
// corner triangles and its middle one, in that order.
constexpr int kMd2NormalCount = 162;

// The normal at index; an index outside 0-161 gives (0, 0, 1), straight up
// in the file's axes.
void GetMd2Normal(int index, float out[3]);

}
