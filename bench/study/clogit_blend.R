# Fits the combined model with survival::clogit: the winner among each race's
# betting interests on x1 = ln p and x2 = ln pi. Started at alpha 0, beta 1,
# where the chances are the public's, so that the first log-likelihood is the
# public's own. Writes alpha and beta with their standard errors, both
# log-likelihoods and the time of the fit.
# Usage: Rscript clogit_blend.R INTERESTS.csv OUT.csv
suppressPackageStartupMessages(library(survival))
args <- commandArgs(trailingOnly = TRUE)
interests <- read.csv(args[1], colClasses = "numeric")
seconds <- system.time(fit <- clogit(win ~ x1 + x2 + strata(race), data = interests,
                                     init = c(0, 1), eps = 1e-12, toler.chol = 1e-14,
                                     iter.max = 50))[["elapsed"]]
s <- summary(fit)$coefficients
out <- data.frame(factor = rownames(s), coefficient = s[, "coef"], se = s[, "se(coef)"])
write.csv(out, args[2], row.names = FALSE)
cat(sprintf("seconds,%.6f\niterations,%d\nloglik,%.17g\npublic,%.17g\n", seconds, fit$iter,
            fit$loglik[2], fit$loglik[1]), file = args[2], append = TRUE)
