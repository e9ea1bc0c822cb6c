// Every fuzz target's seed corpus and every input that once found a fault
// (fuzz/corpus/<target>, fuzz/regressions/<target>), run through the
// target as the fuzzer runs them: each must come back.

#include "targets.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace zem::fuzz;

class CorpusReplay : public ::testing::TestWithParam<NamedTarget> {};

TEST_P(CorpusReplay, EveryInputReturns)
{
    const NamedTarget target = GetParam();
    int seeds = 0;
    for (const char* folder : {"corpus", "regressions"}) {
        const QDir dir(QStringLiteral(ZEM_FUZZ_DIR "/%1/%2").arg(QLatin1String(folder), QLatin1String(target.name)));
        const QStringList files = dir.entryList(QDir::Files, QDir::Name);
        for (const QString& name : files) {
            QFile f(dir.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
            const QByteArray bytes = f.readAll();
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(target.run(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())), 0);
            if (QLatin1String(folder) == QLatin1String("corpus"))
                ++seeds;
        }
    }
    EXPECT_GT(seeds, 0) << "no seed corpus for " << target.name;
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay, ::testing::ValuesIn(targets()),
                         [](const ::testing::TestParamInfo<NamedTarget>& info) { return std::string(info.param.name); });
