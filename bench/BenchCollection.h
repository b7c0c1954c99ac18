#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QApplication;

// A random tree: each node's parent is an earlier node or the top level; captions of 10 to 60
// characters. Made once per size and kept for the run.
QString CollectionOf(int nodes);
// One chain of nodes whose every child has a lower ID than its parent.
QString ReversedChainOf(int nodes);

// The one application object of the benchmark run, on the offscreen platform.
QApplication& App();

// A PNG of random opaque pixels, so it does not compress away; the same for the same seed.
QByteArray NoisyPng(int width, int height, quint32 seed);

// Ordinary words for made-up document text.
const QStringList& BenchWords();
