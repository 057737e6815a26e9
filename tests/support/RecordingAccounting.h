/*
 * Wraps a set of ledger controls so that each call takes three steps: its name and arguments go to
 * a shared log, the log runs whatever a test has set for that call, and the call goes on to the
 * wrapped control. A throw in the second step leaves the third undone. RecordingAccounting ties
 * this together by registering its make() as the controls factory. The sets that make() hands out
 * share one log and one ledger path, so the recorded order runs across invoice, credit memo and
 * customer controls alike.
 */
#pragma once
// A recording, fault-injecting stand-in for the accounting package's controls. Every call and
// member set is recorded in order ("Invoice.setLineRate(0, 1999)"), then passed on to a local
// ledger in a file of the test, so the answers are the ledger's. failOn makes the n-th call of
// one operation fail with a chosen number and description before it reaches the ledger; atCall
// runs any action there instead (for example, locking the ledger from that step on).
//
// While it lives it is the synchronisation window's factory of controls.
#include "accounting/AccountingControls.h"
#include "accounting/LocalLedger.h"

#include <QHash>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

namespace testsupport {

class AccountingLog {
public:
    QStringList calls;

    // Fails the n-th call (from 1) of the operation from now on, e.g. "Invoice.Add".
    void failOn(const QString& operation, int nth, int number, const QString& description)
    {
        atCall(operation, nth, [number, description] { throw accounting::AccountingError(number, description); });
    }
    // Runs the action just before the n-th call (from 1) of the operation from now on reaches
    // the ledger; what it throws is that call's failure.
    void atCall(const QString& operation, int nth, std::function<void()> action)
    {
        // The count reached so far is added here, so the action holds an absolute number: after
        // two calls of Invoice.Add, nth 1 is stored as 3. As counts only rise, an action runs at
        // most once, and an nth below 1 never comes due.
        m_actions.append({operation, m_counts.value(operation) + nth, std::move(action)});
    }
    // The operation is the key of the count, so Invoice.setLineRate counts the calls for all lines
    // together. An empty argument still gives parentheses, as in Invoice.setTerms(), while no
    // argument gives the bare name.
    void record(const QString& operation, const std::optional<QString>& arguments = std::nullopt)
    {
        // The entry and the count come before the actions, so a call that is made to fail still
        // shows in calls and uses up its number. Both texts are filled in at one pass, which
        // leaves a %1 inside an argument as it is.
        calls << (arguments ? QStringLiteral("%1(%2)").arg(operation, *arguments) : operation);
        const int n = ++m_counts[operation];
        for (const Action& a : std::as_const(m_actions))
            if (a.operation == operation && a.nth == n)
                a.action();
    }
    // The calls whose operation starts with the prefix ("Customer.", "Invoice.setLine").
    QStringList callsOf(const QString& prefix) const
    {
        QStringList found;
        for (const QString& c : calls)
            if (c.startsWith(prefix))
                found << c;
        return found;
    }
    // Empties the texts only: counts go on and pending actions stay due, so an action set for the
    // third call still waits for it after a clear.
    void clear() { calls.clear(); }

private:
    struct Action {
        QString operation;
        int nth;
        std::function<void()> action;
    };
    QList<Action> m_actions;
    QHash<QString, int> m_counts;
};

namespace detail {

inline QString arg(const QString& text) { return text; }
inline QString arg(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
// Callers cast narrower integers to qint64, since a qint32 or qint16 would convert equally well to
// bool and make the call ambiguous.
inline QString arg(qint64 v) { return QString::number(v); }

// Holds what the invoice and credit memo controls have in common; the name given to the
// constructor becomes the prefix of the log entries. In each override the recording must come
// first, because an injected failure is thrown there, before the inner control is touched.
template <class Interface>
class RecordingDocument : public Interface {
public:
    RecordingDocument(std::shared_ptr<AccountingLog> log, QString name, Interface* inner)
        : m_log(std::move(log)), m_name(std::move(name)), m_inner(inner)
    {
    }
    void Reset() override { rec("Reset"); m_inner->Reset(); }
    void Get(const QString& r) override { rec("Get", r); m_inner->Get(r); }
    void Delete() override { rec("Delete"); m_inner->Delete(); }
    void Add() override { rec("Add"); m_inner->Add(); }
    QStringList FindByRefNumber(const QString& n, const QString& c) override
    {
        rec("FindByRefNumber", QStringLiteral("%1, %2").arg(n, c));
        return m_inner->FindByRefNumber(n, c);
    }
    void setRefNumber(const QString& v) override { rec("setRefNumber", v); m_inner->setRefNumber(v); }
    void setCustomer(const QString& v) override { rec("setCustomer", v); m_inner->setCustomer(v); }
    void setTxnDate(const QString& v) override { rec("setTxnDate", v); m_inner->setTxnDate(v); }
    void setDueDate(const QString& v) override { rec("setDueDate", v); m_inner->setDueDate(v); }
    void setPONumber(const QString& v) override { rec("setPONumber", v); m_inner->setPONumber(v); }
    void setFlag(bool v) override { rec("setFlag", arg(v)); m_inner->setFlag(v); }
    void setLineCount(qint16 v) override { rec("setLineCount", arg(qint64(v))); m_inner->setLineCount(v); }
    void setLineItem(qint32 l, const QString& v) override { line("setLineItem", l, v); m_inner->setLineItem(l, v); }
    void setLineDescription(qint32 l, const QString& v) override { line("setLineDescription", l, v); m_inner->setLineDescription(l, v); }
    void setLineQuantity(qint32 l, qint32 v) override { line("setLineQuantity", l, arg(qint64(v))); m_inner->setLineQuantity(l, v); }
    void setLineRate(qint32 l, qint32 v) override { line("setLineRate", l, arg(qint64(v))); m_inner->setLineRate(l, v); }
    void setLineTaxCode(qint32 l, const QString& v) override { line("setLineTaxCode", l, v); m_inner->setLineTaxCode(l, v); }
    QString Reference() const override
    {
        m_log->record(m_name + QStringLiteral(".Reference"));
        return m_inner->Reference();
    }

protected:
    void rec(const char* op) { m_log->record(m_name + QLatin1Char('.') + QLatin1String(op)); }
    void rec(const char* op, const QString& a) { m_log->record(m_name + QLatin1Char('.') + QLatin1String(op), a); }
    // The line number is filled in first and the text last, so a percent sign in the text is not
    // taken for a placeholder.
    void line(const char* op, qint32 l, const QString& v) { rec(op, QStringLiteral("%1, %2").arg(l).arg(v)); }

    std::shared_ptr<AccountingLog> m_log;
    QString m_name;
    // Not owned: the derived class keeps the control alive in its m_owned.
    Interface* m_inner;
};

class RecordingInvoice : public RecordingDocument<accounting::InvoiceControl> {
public:
    // The base is initialised before m_owned, so inner.get() is read while inner still holds the
    // control, and the move afterwards leaves the address unchanged.
    RecordingInvoice(std::shared_ptr<AccountingLog> log, std::unique_ptr<accounting::InvoiceControl> inner)
        : RecordingDocument(std::move(log), QStringLiteral("Invoice"), inner.get()), m_owned(std::move(inner))
    {
    }
    void Save() override { rec("Save"); m_inner->Save(); }
    void setTerms(const QString& v) override { rec("setTerms", v); m_inner->setTerms(v); }

private:
    std::unique_ptr<accounting::InvoiceControl> m_owned;
};

class RecordingCreditMemo : public RecordingDocument<accounting::CreditMemoControl> {
public:
    RecordingCreditMemo(std::shared_ptr<AccountingLog> log, std::unique_ptr<accounting::CreditMemoControl> inner)
        : RecordingDocument(std::move(log), QStringLiteral("CreditMemo"), inner.get()), m_owned(std::move(inner))
    {
    }

private:
    std::unique_ptr<accounting::CreditMemoControl> m_owned;
};

class RecordingCustomer : public accounting::CustomerControl {
public:
    RecordingCustomer(std::shared_ptr<AccountingLog> log, std::unique_ptr<accounting::CustomerControl> inner)
        : m_log(std::move(log)), m_inner(std::move(inner))
    {
    }
    void Reset() override { rec("Reset"); m_inner->Reset(); }
    void LookUp(const QString& v) override { rec("LookUp", v); m_inner->LookUp(v); }
    void Add() override { rec("Add"); m_inner->Add(); }
    void setName(const QString& v) override { rec("setName", v); m_inner->setName(v); }
    void setBillAddress(const QString& v) override { rec("setBillAddress", v); m_inner->setBillAddress(v); }
    void setShipAddress(const QString& v) override { rec("setShipAddress", v); m_inner->setShipAddress(v); }
    void setPhone(const QString& v) override { rec("setPhone", v); m_inner->setPhone(v); }
    void setFax(const QString& v) override { rec("setFax", v); m_inner->setFax(v); }
    void setContact(const QString& v) override { rec("setContact", v); m_inner->setContact(v); }
    void setCellPhone(const QString& v) override { rec("setCellPhone", v); m_inner->setCellPhone(v); }
    void setEmail(const QString& v) override { rec("setEmail", v); m_inner->setEmail(v); }

private:
    void rec(const char* op) { m_log->record(QStringLiteral("Customer.") + QLatin1String(op)); }
    void rec(const char* op, const QString& a) { m_log->record(QStringLiteral("Customer.") + QLatin1String(op), a); }
    std::shared_ptr<AccountingLog> m_log;
    std::unique_ptr<accounting::CustomerControl> m_inner;
};

}  // namespace detail

class RecordingAccounting {
public:
    RecordingAccounting() : log(std::make_shared<AccountingLog>()), ledgerPath(m_dir.filePath(QStringLiteral("ledger.db")))
    {
        // The factory holds this object's address, so the object must stay in place and its
        // destructor must put the previous factory back. Nested objects have to end in reverse
        // order for that to restore the right one.
        m_previous = accounting::setControlsFactory([this] { return make(); });
    }
    ~RecordingAccounting() { accounting::setControlsFactory(std::move(m_previous)); }
    RecordingAccounting(const RecordingAccounting&) = delete;
    RecordingAccounting& operator=(const RecordingAccounting&) = delete;

    // A set of recording controls over the test's ledger.
    accounting::AccountingControls make()
    {
        // Opens the ledger file anew for each set, while the log is shared, so an nth call is
        // counted over all the sets made.
        accounting::AccountingControls inner = accounting::openLedger(ledgerPath);
        accounting::AccountingControls c;
        c.invoice = std::make_unique<detail::RecordingInvoice>(log, std::move(inner.invoice));
        c.creditMemo = std::make_unique<detail::RecordingCreditMemo>(log, std::move(inner.creditMemo));
        c.customer = std::make_unique<detail::RecordingCustomer>(log, std::move(inner.customer));
        return c;
    }

    std::shared_ptr<AccountingLog> log;

private:
    // Declared before ledgerPath because members are initialised in declaration order and the path
    // is built from this folder. The folder and the ledger in it are removed with the object.
    QTemporaryDir m_dir;

public:
    const QString ledgerPath;

private:
    accounting::ControlsFactory m_previous;
};

}  // namespace testsupport
