/*
 * Throws each kind of error through one helper, then compares the texts made from numbered and
 * from plain exceptions.
 */
#include "AppError.h"
#include "DbError.h"
#include "NumberedError.h"

#include <gtest/gtest.h>

// Both kinds of the suite's numbered errors are caught through one base and shown in one form.
TEST(NumberedErrors, DbAndApplicationErrorsShareTheirBaseAndForm) {
    const auto caught = [](auto raise) -> QString {
        try {
            raise();
        } catch (const platform::NumberedError& e) {
            return platform::ErrorMessage(e);
        }
        // Reached only when raise() throws nothing; an exception of another type leaves the lambda
        // and fails the test.
        return {};
    };
    EXPECT_EQ(caught([] { throw db::Error(-2147467259, "falhou", "08001", true); }), "Erro: -2147467259-falhou");
    EXPECT_EQ(caught([] { throw AppError::TypeMismatch(); }), QString::fromUtf8("Erro: 13-Tipos incompatíveis"));

    const db::Error dbe(42, "texto");
    EXPECT_EQ(platform::ErrorText(dbe), "texto");
    EXPECT_EQ(platform::ErrorDetail(dbe), "42-texto");
    EXPECT_EQ(QString::fromUtf8(dbe.what()), "42-texto");
    // An exception without a number gives the bare text in both forms, with no number before it.
    const std::runtime_error plain("simples");
    EXPECT_EQ(platform::ErrorText(plain), "simples");
    EXPECT_EQ(platform::ErrorDetail(plain), "simples");
}
