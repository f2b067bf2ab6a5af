#pragma once
// The report's document row and client fields: the texts that CarregaCampos loads from
// the current endorsement row and CarregaCamposBasicos from the insured party's row, in
// the forms that the detail line and the totals read.

#include "ReportBuild.h"

#include "Recordset.h"

#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace cnvrpt {

struct ReportDocument {
    QString sTipoMerc, sTipoDoc, sTipoTransp, sSerie, sNumero, sFilial, sRamo;
    QString sDataChancela, sHoraChancela, sDataEmbarque, sDataEmb, sUfOrigem, sUfDestino, sTxRCFDC;
    QString sPc_TpTransp, sPc_UfOrigem, sPc_UfDestino, sPerc, sUrbano, sPlaca;
    QString sValor, sContainer, sAcessorios, sImpostos;
    QString sCpf_Motorista, sRg_Motorista, sLibera_Motorista, sTranspProprio, sOCD, sIC, sRI, sApolice;
    QString sTipoMovimento, sCNPJDDR, sTipoDDR, sObs, sCNPJTomador, sCNPJRemetente, SCODDAN, sTipoViagem;
    QString sDataCanSefaz, sHoraCanSefaz, sDataCanKVL, sHoraCanKVL, sValorOriginal;
    // Loaded by the current and Novo builds only.
    QString sOperCargaDescarga, sIcamento, sRemocaoInterna, sCxPostal, sTransportadora, sRastreado, sEscolta;
    QString sVeiculoMeiosProprios, sFrete, sDespesa, sLucrosEsperados, sCodMercadoria, sRCTFC, sHoraAverbacao;
    QString sMercNova, sCEPOrigem, sCEPDestino, sAvarias, sMunicipioOrigem, sMunicipioDestino;
    QString sCgcCTEExpedidor, sCgcCTERecebedor, sCgcCTEDestino, sCgcCTEEmissor, sDataProtSefaz, sHoraProtSefaz;
    QString sStatusCan, sProtCancSefaz;
    // The stored branch code, which the totals go by (sRamo holds the rewritten one).
    QString storedRamo;
};

struct ReportClient {
    QString sCGC_Cli;       // 15 digits
    QString sNomeFantasia;
};

// CarregaCampos: the document row of the current endorsement row. `docNumberWidth` is
// the command line's width ("6" or any other text for 9 digits). A reader looks each
// column up once for its row set and keeps the document it loaded: a field is formed
// again only when the values it comes from differ from the previous row's (consecutive
// documents of a client share most of them). LoadDocument reads one row.
class DocumentReader {
public:
    explicit DocumentReader(const db::Recordset& rows) : rs_(rows) {}
    // The current row's document, valid until the next Load.
    const ReportDocument& Load(Build build, const QString& docNumberWidth);
    // The client of the current row: av_cxpostal followed by av_cgc (no value as empty),
    // built again only when either differs from the previous row's.
    const QString& ClientKey();

private:
    friend class RowForms;
    // One form of one column: its place in the row, the value it was formed from, the text.
    struct Slot {
        const char* column;
        int form;
        int at;
        platform::Value value;
        QString text;
        bool formed = false;
    };
    const db::Recordset& rs_;
    std::vector<std::unique_ptr<Slot>> slots_;  // a slot stays in place while others are added
    size_t next_ = 0;          // the slot the next read most likely asks for
    Build build_ = Build::Current;
    QString width_;
    ReportDocument document_;
    int mailboxAt_ = -2, companyAt_ = -2;
    platform::Value keyMailbox_, keyCompany_;
    QString key_;
    bool keyFormed_ = false;
};
ReportDocument LoadDocument(const db::Recordset& row, Build build, const QString& docNumberWidth);
// CarregaCamposBasicos: the client fields from the party's segurados row and the current
// endorsement row. Raises db::Error (kErrEof) when the party set has no row.
ReportClient LoadClient(const db::Recordset& party, const db::Recordset& document);
// The party's two columns the report reads, and LoadClient from them and the document's
// company number.
struct Party {
    platform::Value insurer;    // sg_cgc_seguradora
    platform::Value tradeName;  // sg_fantasia
};
ReportClient LoadClient(const Party& party, const platform::Value& documentCgc);

// The value forms, exposed for the tests.
// Amount: 15 digits with two implied decimals (1234.5 gives 000000000123450); a null or
// empty value gives 15 zeros; a negative one the sign and the 15 digits of its magnitude.
QString AmountForm(const platform::Value& value);
// DDMMYY of a date value or of a date text (the regional day-month-year order, or the ISO
// form); empty for a null or blank value; a text that is no date is given back trimmed.
QString DateForm(const platform::Value& value);
// "1" ROD, "2" MAR, "3" FLU, "4" FER, "5" AÉR; any other text unchanged.
QString TipoTransporteDesc(const QString& code);

} // namespace cnvrpt
