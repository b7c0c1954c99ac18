#pragma once

#include <QString>
#include <QStringList>

class QApplication;

// A random tree: each node's parent is an earlier node or the top level; captions of 10 to 60
// characters. Made once per size and kept for the run.
QString collectionOf(int nodes);
// One chain of nodes whose every child has a lower ID than its parent.
QString reversedChainOf(int nodes);

// The one application object of the benchmark run, on the offscreen platform.
QApplication& app();

// Ordinary words for made-up document text.
const QStringList& BenchWords();
